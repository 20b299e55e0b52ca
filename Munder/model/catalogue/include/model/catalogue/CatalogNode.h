// The catalogue as a tree: the node face shared by platforms, simulator lists and simulators.
#pragma once

#include <cstddef>
#include <string>

#include "base/WinTypes.h"

/// A place among a node's children, for walking them; 0 is no place (before
/// the first child or after the last).
using CatalogPosition = std::size_t;

/// A node of the catalogue as the device-node wizard walks it: the platform
/// tree, the simulator lists of each family and their simulators.
class CCatalogNode {
 public:
  virtual ~CCatalogNode() = default;

  /// Where the walk over the children starts; 0 when there are none.
  virtual CatalogPosition GetFirstChildPosition() const { return 0; }
  /// The child at `position` with its map key (simulator lists give an empty
  /// key), then `position` moves on (0 after the last child). Either output
  /// may be null.
  virtual void GetNextChild(CatalogPosition& position, std::string* key, const CCatalogNode** child) const {
    (void)position;
    (void)key;
    (void)child;
  }
  virtual int GetChildCount() const { return 0; }
  virtual std::string GetDisplayName() const = 0;
  virtual std::string GetSpecificName() const { return {}; }
  virtual std::string GetId() const = 0;
  /// TRUE for a node the user is never shown (a platform key named "~...").
  virtual BOOL IsHidden() const { return FALSE; }
  /// TRUE for a node whose children are the specific devices of a family.
  virtual BOOL HasSpecificDevices() const { return FALSE; }

 protected:
  CCatalogNode() = default;
  CCatalogNode(const CCatalogNode&) = default;
  CCatalogNode& operator=(const CCatalogNode&) = default;
};
