// What a sizing docking bar remembers of its size: one size per way of docking, each with its lower bound.
#include "ui/BarSizes.h"

#include <cstdio>

#include "ui/ProfileStore.h"

namespace tellmar::ui {

namespace {

// Keeps one size and one lower bound per orientation, and stores the sizes in the profile under a
// section per bar. Set and LoadState raise a size to its bound before keeping it, and SetMinimum
// does the same when the bound changes. The arrays and the key names share the order of
// BarOrientation, so a change there must be made in all of them.
struct StateKeys {
  const char* cx;
  const char* cy;
};

// In the order of BarOrientation.
constexpr StateKeys kKeys[3] = {
    {"sizeHorzCX", "sizeHorzCY"},
    {"sizeVertCX", "sizeVertCY"},
    {"sizeFloatCX", "sizeFloatCY"},
};

}  // namespace

BarSizes::BarSizes() {
  for (Size& s : sizes_) s = {200, 200};
  minima_[Index(BarOrientation::Horizontal)] = {33, 32};
  minima_[Index(BarOrientation::Vertical)] = {33, 32};
  minima_[Index(BarOrientation::Floating)] = {37, 32};
}

Size BarSizes::Get(BarOrientation orientation) const {
  return AtLeast(sizes_[Index(orientation)], minima_[Index(orientation)]);
}

void BarSizes::Set(BarOrientation orientation, Size size) {
  sizes_[Index(orientation)] = AtLeast(size, minima_[Index(orientation)]);
}

Size BarSizes::Minimum(BarOrientation orientation) const { return minima_[Index(orientation)]; }

// Passes the kept size through Set again so that it meets the new bound. Raising the bound to 250
// turns a width of 200 into 250; lowering it later leaves 250.
void BarSizes::SetMinimum(BarOrientation orientation, Size minimum) {
  minima_[Index(orientation)] = minimum;
  Set(orientation, sizes_[Index(orientation)]);
}

// Changes one side of the floating size and returns what was kept, which can be longer than
// `length` because of the bound.
Size BarSizes::FloatingLength(int length, bool lengthY) {
  Size size = sizes_[Index(BarOrientation::Floating)];
  (lengthY ? size.cy : size.cx) = length;
  Set(BarOrientation::Floating, size);
  return Get(BarOrientation::Floating);
}

// Profile "Main" and bar 5 give "Main-bar-5". Loading and saving both build the name here, so they
// agree on it.
std::string BarSizes::StateSection(LPCSTR profileName, UINT barId) {
  char section[256];
  std::snprintf(section, sizeof section, "%s-bar-%d", profileName ? profileName : "", static_cast<int>(barId));
  return section;
}

void BarSizes::LoadState(IProfileStore& store, LPCSTR profileName, UINT barId) {
  const std::string section = StateSection(profileName, barId);
  for (int i = 0; i < 3; ++i) {
    // The present size goes in as the default for a missing number.
    const Size current = sizes_[i];
    const Size read{static_cast<int>(store.GetProfileInt(section.c_str(), kKeys[i].cx, current.cx)),
                    static_cast<int>(store.GetProfileInt(section.c_str(), kKeys[i].cy, current.cy))};
    sizes_[i] = AtLeast(read, minima_[i]);
  }
}

void BarSizes::SaveState(IProfileStore& store, LPCSTR profileName, UINT barId) const {
  const std::string section = StateSection(profileName, barId);
  for (int i = 0; i < 3; ++i) {
    (void)store.WriteProfileInt(section.c_str(), kKeys[i].cx, sizes_[i].cx);
    (void)store.WriteProfileInt(section.c_str(), kKeys[i].cy, sizes_[i].cy);
  }
}

}  // namespace tellmar::ui
