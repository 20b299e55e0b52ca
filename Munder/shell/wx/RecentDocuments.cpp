// The desktop's list of recently used documents.
#include "RecentDocuments.h"

#include <dlfcn.h>
#include <glib.h>

namespace tellmar {

void AddToDesktopRecentDocuments(const std::string& path) {
  // GTK's recent manager, looked up in the toolkit the program already runs on.
  using GetDefault = void* (*)();
  using AddItem = gboolean (*)(void*, const gchar*);
  static const auto getDefault = reinterpret_cast<GetDefault>(::dlsym(RTLD_DEFAULT, "gtk_recent_manager_get_default"));
  static const auto addItem = reinterpret_cast<AddItem>(::dlsym(RTLD_DEFAULT, "gtk_recent_manager_add_item"));
  if (!getDefault || !addItem || path.empty() || path.front() != '/') return;
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (!uri) return;
  if (void* manager = getDefault()) (void)addItem(manager, uri);
  g_free(uri);
}

}  // namespace tellmar
