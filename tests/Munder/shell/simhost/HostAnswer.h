// What a simulator host answers a URL request with, read back for tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "com/Bstr.h"
#include "com/Stream.h"
#include "simhost/SimulatorHost.h"

namespace simhost_test {

/// The host's answer: the response URL, MIME type and bytes served, or the failure.
struct HostAnswer {
  HRESULT hr = E_FAIL;
  std::string url, mime, text;
};

/// Asks `host` for `url` as the simulator would from the page at `current`;
/// a failure must leave every out-parameter unset.
inline HostAnswer AskHost(CSimulatorHost& host, const std::string& url, const std::string& current) {
  HostAnswer answer;
  BSTR responseUrl = nullptr, mime = nullptr;
  IStream* stream = nullptr;
  answer.hr =
      host.ReqURL(tellmar::com::Bstr(url).Get(), tellmar::com::Bstr(current).Get(), &responseUrl, &mime, &stream);
  if (answer.hr == S_OK) {
    answer.url = tellmar::com::BstrView(responseUrl);
    answer.mime = tellmar::com::BstrView(mime);
    EXPECT_EQ(tellmar::com::ReadStreamToEnd(stream, &answer.text), S_OK);
    stream->Release();
    SysFreeString(responseUrl);
    SysFreeString(mime);
  } else {
    EXPECT_EQ(responseUrl, nullptr);
    EXPECT_EQ(mime, nullptr);
    EXPECT_EQ(stream, nullptr);
  }
  return answer;
}

}  // namespace simhost_test
