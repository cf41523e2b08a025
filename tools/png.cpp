// The PNG writer of Debian's libstb-dev, compiled once for the tools.
#define STB_IMAGE_WRITE_IMPLEMENTATION
// File names are UTF-8, opened through UTF-16.
#define STBIW_WINDOWS_UTF8
#include <stb_image_write.h>
