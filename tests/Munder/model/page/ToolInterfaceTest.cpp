// The open page as tools see it, through the page document's own IMunderDoc object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PageDocFixture.h"
#include "com/Bstr.h"
#include "com/Dispatch.h"
#include "model/project/ProjectDocument.h"
#include "model/project/ProjectFileItem.h"
#include "model/project/ProjectFolderItem.h"

namespace tellmar::test {
namespace {

using tellmar::com::Bstr;
using tellmar::com::ComPtr;

// Calls one text property through a member pointer and checks its result. A NULL output and an
// empty text both come back as "", so `expected` is what tells a failure from an empty answer.
std::string Text(IMunderDoc* doc, HRESULT (IMunderDoc::*get)(BSTR*), HRESULT expected = S_OK) {
  Bstr value;
  EXPECT_EQ((doc->*get)(value.Out()), expected);
  return value.Str();
}

TEST_F(PageDocTest, ToolsSeeThePageOfTheProjectItemUntilItCloses) {
  CProjectDocument project;
  ASSERT_EQ(project.Create(PathOf("Test.zpj"), "Test"), S_OK);
  CDeviceNodeItem node(project);
  ASSERT_TRUE(node.Create(PathOf("Phone.dev"), nullptr));
  ASSERT_TRUE(node.SetPlatformID("wap:1.1|phone:1.0"));
  CProjectPageItem page(project);
  ASSERT_TRUE(page.Create(PathOf("Phone.dev/index.wml"), &node));
  page.SetOwner(&node);
  // The temporary stream closes at the end of this statement, so the whole page is on disk before
  // the document opens it.
  std::ofstream(page.GetFullPath())
      << "<?xml version=\"1.0\"?>\n<wml><card id=\"c1\"><p><?ZORVEKTELLMAR_START ?>Hello<?ZORVEKTELLMAR_END ?></p>"
         "</card></wml>\n";

  auto doc = std::make_unique<CMunderDoc>();
  // Set before opening, so that the document can take this item as its project entry; the node
  // name and platform read below come from it.
  shell().projectTree.openingItem = &page;
  ASSERT_TRUE(doc->OnOpenDocument(page.GetFullPath()));
  doc->SetTitle("index.wml");
  doc->SetModified(TRUE);

  IMunderDoc* tools = doc->GetMunderDoc();
  ASSERT_NE(tools, nullptr);
  // Tools get the path within the project plus " *" for a modified page, not the bare "index.wml"
  // given to SetTitle.
  EXPECT_EQ(Text(tools, &IMunderDoc::get_DocumentTitle), "Phone.dev/index.wml *");
  EXPECT_EQ(Text(tools, &IMunderDoc::get_FileName), page.GetFullPath());
  EXPECT_EQ(Text(tools, &IMunderDoc::get_DeviceNodeName), "Phone.dev");
  EXPECT_EQ(Text(tools, &IMunderDoc::get_PlatformID), "wap:1.1|phone:1.0");
  EXPECT_EQ(Text(tools, &IMunderDoc::get_ProjectName), "Test");
  EXPECT_EQ(Text(tools, &IMunderDoc::get_ProductInstallPath), shell().app.installPath);
  // The selection is whatever stands between the START and END markers in the page's mark-up.
  EXPECT_EQ(Text(tools, &IMunderDoc::get_SelectedText), "Hello");

  // The page's own publisher, found through the parent id, over its DOM.
  Bstr markup;
  // No publisher is needed for the full id: the lookup drops the last '|' part, so
  // "wap:1.1|phone:1.0" falls back to "wap:1.1".
  ASSERT_EQ(tools->GetMarkup(Bstr("wap:1.1|phone:1.0").Get(), markup.Out()), S_OK);
  EXPECT_NE(markup.Str().find("<wml published=\"yes\"><card id=\"c1\"><p><?ZORVEKTELLMAR_START ?>Hello"),
            std::string::npos)
      << markup.Str();
  // An id without a publisher is no error: the call succeeds and the output is NULL.
  ASSERT_EQ(tools->GetMarkup(Bstr("plain:1.0").Get(), markup.Out()), S_OK);
  EXPECT_TRUE(markup.IsNull());

  // Scripts reach it by name.
  ComPtr<IDispatch> script;
  ASSERT_EQ(tools->QueryInterface(IID_PPV_ARGS(script.ReleaseAndGetAddressOf())), S_OK);
  tellmar::com::Variant value;
  // The name is matched without regard to case, so "fileName" reaches get_FileName.
  ASSERT_EQ(tellmar::com::GetProperty(script.Get(), "fileName", value.Out()), S_OK);
  EXPECT_EQ(value.ToString(), page.GetFullPath());

  // A tool that keeps the object past the page's close gets failures, also
  // once the document itself is gone.
  ComPtr<IMunderDoc> kept(tools);
  // Closing detaches the tools' object from the page, while the references in `kept` and `script`
  // keep the object itself alive.
  doc->OnCloseDocument();
  EXPECT_EQ(doc->GetMunderDoc(), nullptr);
  EXPECT_EQ(Text(kept.Get(), &IMunderDoc::get_FileName, E_FAIL), "");
  doc.reset();
  EXPECT_EQ(Text(kept.Get(), &IMunderDoc::get_DocumentTitle, E_FAIL), "");
  // The failure also passes through a call by name, unlike S_FALSE, which such a call reports as
  // success.
  EXPECT_EQ(tellmar::com::GetProperty(script.Get(), "SelectedText", value.Out()), E_FAIL);
  ASSERT_EQ(kept->GetMarkup(Bstr("wap:1.1").Get(), markup.Out()), E_FAIL);
  EXPECT_TRUE(markup.IsNull());
  EXPECT_EQ(project.Close(), S_OK);
}

// The document here is never opened, yet it already hands out its tools' object. Missing entry
// data reads as empty text with S_OK, while a missing selection gives S_FALSE because there are no
// markers.
TEST_F(PageDocTest, APageWithoutProjectEntryAnswersEmptyTexts) {
  CMunderDoc doc;
  IMunderDoc* tools = doc.GetMunderDoc();
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(Text(tools, &IMunderDoc::get_FileName), "");
  EXPECT_EQ(Text(tools, &IMunderDoc::get_DeviceNodeName), "");
  EXPECT_EQ(Text(tools, &IMunderDoc::get_PlatformID), "");
  EXPECT_EQ(Text(tools, &IMunderDoc::get_SelectedText, S_FALSE), "");
  Bstr markup;
  EXPECT_EQ(tools->GetMarkup(Bstr("wap:1.1").Get(), markup.Out()), S_OK);  // nothing parsed yet
  EXPECT_TRUE(markup.IsNull());
}

}  // namespace
}  // namespace tellmar::test
