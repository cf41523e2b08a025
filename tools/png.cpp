// The PNG writer of Debian's libstb-dev, compiled once for the tools.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
