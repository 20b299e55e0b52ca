// What every libcurl user of the layer needs: one global start, and owning handles.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace tellmar::net {

inline void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlCleanup {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlCleanup>;

}  // namespace tellmar::net
