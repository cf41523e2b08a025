// The project's markers and regions as the host numbers and orders them.
#include "model.h"

#include <algorithm>
#include <memory>

namespace hostsim::detail {

// ---------------------------------------------------------------------------
// Markers and regions: markers and regions number themselves apart, from 1.

int State::AddMarker(bool isRegion, double position, double end, const std::string& name,
                     int wantNumber, int color) {
  int number = wantNumber;
  if (number < 1 || FindMarker(number, isRegion) != nullptr) {
    number = 1;
    while (FindMarker(number, isRegion) != nullptr) ++number;
  }
  auto marker = std::make_unique<Marker>();
  marker->isRegion = isRegion;
  marker->position = position;
  marker->end = isRegion ? end : position;
  marker->name = name;
  marker->number = number;
  marker->color = color;
  markers.push_back(std::move(marker));
  SortMarkers();
  return number;
}

Marker* State::FindMarker(int number, bool isRegion) {
  for (auto& marker : markers) {
    if (marker->number == number && marker->isRegion == isRegion) return marker.get();
  }
  return nullptr;
}

Marker* State::MoveMarker(int number, bool isRegion, double pos, double regionEnd,
                          const char* name) {
  Marker* marker = FindMarker(number, isRegion);
  if (!marker) return nullptr;
  marker->position = pos;
  marker->end = isRegion ? regionEnd : pos;
  if (name && *name) marker->name = name;
  SortMarkers();
  return marker;
}

void State::SortMarkers() {
  std::stable_sort(markers.begin(), markers.end(), [](const auto& a, const auto& b) {
    return PositionLess(a->position, b->position);
  });
}

}  // namespace hostsim::detail
