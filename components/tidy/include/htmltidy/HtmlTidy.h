// The HTML Tidy component's interface and class id: the design view's HTML in, XHTML that
// parses as XML out.
//
// The program creates one object at start-up and configures it:
//
//   ComPtr<IHtmlTidy> tidy;
//   HRESULT hr = CoCreateInstance(CLSID_HtmlTidy, nullptr, CLSCTX_INPROC_SERVER,
//                                 IID_PPV_ARGS(tidy.ReleaseAndGetAddressOf()));
//   if (SUCCEEDED(hr)) hr = tidy->LoadConfig(Bstr("/…/tidy/design.cfg").Get());
//   if (SUCCEEDED(hr)) tidy->SetErrorFile(Bstr(errorFile).Get());   // optional
//
//   Bstr cleaned;
//   if (FAILED(tidy->CleanHtml(Bstr(html).Get(), cleaned.Out()))) { /* nothing to commit */ }
//
// Strings are UTF-8 BSTRs (com/Bstr.h); an out string is new and the caller frees it.
#pragma once

#include "com/Bstr.h"
#include "com/Unknown.h"

/// The cleaning object. Safe to call from several threads; calls on it, and on every other
/// object of the component, run one at a time.
struct IHtmlTidy : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{8D1966D7-6318-4E94-BC92-F786589C1D49}");

  /// Slot 3. Reads HTML Tidy options from the configuration file `path` (Tidy's
  /// "name: value" lines) over the options set so far. Nothing changes when the file
  /// cannot be read (its system error as an HRESULT) or names an unknown option or a bad
  /// value (E_INVALIDARG).
  virtual HRESULT LoadConfig(BSTR path) = 0;

  /// Slot 4. Names the file that receives HTML Tidy's messages: each cleaning rewrites it
  /// with the messages of that cleaning. NULL or empty: messages are dropped and nothing is
  /// written anywhere. The file is not opened here.
  virtual HRESULT SetErrorFile(BSTR path) = 0;

  /// Slot 5. Sets one option by its HTML Tidy name ("doctype", "wrap", …) to `value`
  /// given as text ("omit", "0", "yes"). E_INVALIDARG for an unknown option or a bad value.
  virtual HRESULT SetOption(BSTR name, BSTR value) = 0;

  /// Slot 6. Cleans `html` (NULL counts as empty) into `*cleaned`: XHTML (output-xhtml,
  /// numeric-entities and UTF-8 are always on, whatever the options say), which parses as
  /// XML without a DTD; a no-break space comes out as "&#160;". S_OK with the text; on any
  /// failure `*cleaned` is NULL and the result is E_FAIL: HTML Tidy met errors it does not
  /// repair (an unknown element, for one), or its output would not parse as XML. Warnings
  /// are no failure. E_POINTER for a NULL `cleaned`.
  virtual HRESULT CleanHtml(BSTR html, BSTR* cleaned) = 0;

 protected:
  ~IHtmlTidy() = default;
};

/// The HTML Tidy component's class.
inline constexpr CLSID CLSID_HtmlTidy = tellmar::com::GuidLiteral("{878EB859-800D-4091-BBD0-950B060967C4}");
