// Adding files to the project: kinds, the image conversion, free names, the replace question and the copy.
#include "explorers/ProjectCommands.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "CommandSupport.h"
#include "base/File.h"
#include "explorers/CommandTexts.h"
#include "explorers/ItemOrder.h"
#include "explorers/ProjectItemTree.h"
#include "explorers/TreeWalk.h"
#include "model/catalogue/PlatformInfo.h"
#include "model/project/LinkedEntries.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectFileItem.h"
#include "model/project/ProjectItem.h"
#include "model/services/Application.h"
#include "model/services/ShellServices.h"
#include "model/support/PathHelpers.h"

namespace tellmar {
namespace {

// Brings a file from disk into the project tree, as a new item or as fresh content for an item
// already there. AddFiles asks the user for files and passes them one by one to AddFileToProject,
// which finds the folder, settles the destination name, writes the content and only then inserts
// the item. Content is written either through the image converter or as a plain copy, and both
// finish with ReplaceFile. A tree item of 0 means nothing was added. Later steps rely on earlier
// ones: the folder is filled before it is searched, and the path is final before anything is
// written.
enum class Kind { Image, Page, Other };

Kind KindOf(const std::string& source) {
  // Tested before the page extensions, so a file that both tests accept is treated as an image.
  if (IsConvertibleImage(source)) return Kind::Image;
  IApplication* app = GetTellmarApp();
  // Without an application object no extension can be known as a page, and the file falls through
  // to Other.
  if (app != nullptr && app->IsDocumentExtension(source)) return Kind::Page;
  return Kind::Other;
}

std::unique_ptr<CProjectItem> MakeItem(CProjectDocument& project, Kind kind) {
  switch (kind) {
    case Kind::Image: return std::make_unique<CProjectFileItem>(project, kTypeConvertedImage);
    case Kind::Page: return std::make_unique<CProjectPageItem>(project);
    // Leaves the switch for the plain file item below, which carries no converted-image type.
    case Kind::Other: break;
  }
  return std::make_unique<CProjectFileItem>(project);
}

// Whether the image at `source` is to be converted for `platform`.
bool OfferConversion(CommandContext& context, const CPlatformInfo* platform, const std::string& source) {
  // The caller reads the platform's image extension only after this function has answered true, so
  // a null platform has to be turned away here.
  if (platform == nullptr || platform->GetPreferredImageExtension().empty()) return false;
  const int depth = static_cast<int>(QueryImageFileInfo(source));
  // The same image type can be fine at one colour depth and not at another, so the extension and
  // the depth of the file are judged together.
  if (platform->SupportsImageType(GetFileExtension(source), depth)) return false;
  // The stored setting stands in for the user's answer, and the dialog is not shown.
  if (GetAlwaysConvertImages()) return true;
  return context.dialogs.ConvertImage(ConvertImageRequest{
      platform->GetSpecificName(), source, platform->GetPreferredImageExtension(), platform->GetImageDepth()});
}

// Converts `source` into `destination` whole or not at all: the converter
// writes a scratch file beside it, which then replaces the destination (a
// protected destination is refused).
bool ConvertInto(const std::string& source, const std::string& destination, const std::string& depth) {
  const std::string extension = GetFileExtension(destination);
  // The scratch name ends in the destination's extension, and mkstemps is told its length so that
  // it fills in the X's before it: a four-character extension gives a suffix length of 4. The name
  // is rewritten in place, which is why the buffer itself is passed.
  std::string scratch = JoinPath(GetPathHead(destination), ".tellmar-convert-XXXXXX" + extension);
  const int fd = ::mkstemps(scratch.data(), static_cast<int>(extension.size()));
  if (fd < 0) return false;
  ::close(fd);
  bool ok = SUCCEEDED(ConvertImageFile(source, scratch, depth));
  // An empty result counts as a failed conversion. The destination is touched only after the
  // converter has succeeded and its output has been read back in full.
  if (ok) {
    Result<std::string> bytes = ReadWholeFile(scratch);
    ok = bytes.ok() && !bytes.value().empty() && ReplaceFile(destination, bytes.value()).ok();
  }
  ::unlink(scratch.c_str());
  // The scratch file has been unlinked by now on success and on failure alike.
  return ok;
}

// Copies `source` over `destination` whole or not at all; refuses an
// existing destination with `failIfExists`.
bool CopyWhole(const std::string& source, const std::string& destination, bool failIfExists) {
  std::error_code error;
  // symlink_status looks at the link and not at what it points to, so a dangling link also counts
  // as an existing destination.
  if (failIfExists && std::filesystem::exists(std::filesystem::symlink_status(destination, error))) return false;
  // The source is read completely before the destination is replaced; a failed read leaves the
  // destination as it was.
  Result<std::string> bytes = ReadWholeFile(source);
  return bytes.ok() && ReplaceFile(destination, bytes.value()).ok();
}

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

TreeItem Fail(const std::string& name) {
  ShowMessage(FormatOne("Unable to add '%s' to project", name));
  return 0;
}

}  // namespace

// Adds one file under `target` and answers its tree item, or 0. `source` is also an output: after
// a conversion it holds the path of the converted file. `checkExisting` turns on the publisher
// extension for bare names and the replace question. Without it an unconverted file goes straight
// to its destination and overwrites what is there, while a converted one gets a name from
// MakeUniqueFileName.
TreeItem AddFileToProject(CommandContext& context, TreeItem target, const std::string& name, std::string& source,
                          bool checkExisting) {
  IItemTree& tree = context.items.Tree();
  if (target == 0) return 0;
  CProjectItem* parent = tree.GetItemData(target);
  // A file cannot hold children, so its own parent takes the new item. `parent` may be null from
  // here on, and the code below then falls back to the project folder and the tree's project.
  if (parent != nullptr && (parent->GetType() & kTypeFile) != 0) {
    target = tree.GetParentItem(target);
    parent = tree.GetItemData(target);
  }
  // Must come before the insertion further down and before the searches for items with the same
  // path.
  EnsureFilled(context.items, target);
  tree.Expand(target);
  const std::string folder = FolderPath(tree, target);
  const std::string platformId = parent != nullptr ? parent->GetPlatformID() : std::string();
  const CPlatformInfo* platform = parent != nullptr ? FindPlatform(platformId) : nullptr;

  std::string fileName = name;
  // For example, \"index\" becomes \"index.asp\" when the publisher's default extension is
  // \".asp\"; a name that already has an extension is kept.
  if (checkExisting && parent != nullptr && !parent->IsInUnpublishedDeviceNode() && GetFileExtension(name).empty()) {
    fileName += PublisherExtension(platformId);
  }
  std::string destination = JoinPath(folder, fileName);
  const Kind kind = KindOf(source);
  const bool convert = kind == Kind::Image && OfferConversion(context, platform, source);
  // `convert` is true only if OfferConversion accepted the platform, so the pointer is not null in
  // that branch.
  const std::string imageExtension = convert ? platform->GetPreferredImageExtension() : std::string();

  // Files are told apart exactly: on this disk a.gif and A.GIF are two files.
  bool confirmed = !checkExisting && !convert;
  // Stays 0 when the replaced file exists on disk but has no item; a new item is then created over
  // that file.
  TreeItem reuse = 0;
  if (checkExisting) {
    // The question has to be about the file that will really be written: with \".gif\" preferred,
    // photo.bmp is checked as photo.gif.
    const std::string candidate = convert ? StripExtension(destination) + imageExtension : destination;
    const TreeItem there = FindFilled(context.items, candidate);
    // A file added from its own place is no conflict with itself. Otherwise either a file on disk
    // or an item in the tree is enough to ask. Any answer but Yes leaves `confirmed` false, which
    // leads to a new name below.
    if (candidate != source && (Exists(candidate) || there != 0)) {
      const std::string question = "There is already a file name \"" + candidate + "\". Would you like to replace it?";
      if (GetPrompter().MessageBox(question, "", MB_YESNO | MB_ICONQUESTION, 0) == IDYES) {
        confirmed = true;
        destination = candidate;
        reuse = there;
      }
    }
  }
  if (!convert && destination == source) {
    // The file is in place already: it only needs an item.
    if (const TreeItem there = FindFilled(context.items, destination)) {
      // Adding a linked item's own file again turns it into an ordinary item; no content is
      // written.
      DetachItem(context, there);
      tree.SelectItem(there);
      return there;
    }
    // Keeps the path from being renamed below. The copy is skipped later because the item's path
    // equals `source`.
    confirmed = true;
  } else if (!confirmed) {
    // An item can hold a path in the project, so the tree is consulted through this callback when
    // a name is picked.
    auto taken = [&](const std::string& path) { return FindFilled(context.items, path) != 0; };
    destination = convert ? MakeUniqueFileName(StripExtension(fileName) + imageExtension, folder, false, taken)
                          : MakeUniqueFileName(fileName, folder, false, taken);
  }
  CProjectItem* reused = tree.GetItemData(reuse);
  if (convert) {
    destination = StripExtension(destination) + imageExtension;
    // Checked ahead of the conversion, so that nothing is written for an item whose destination
    // lies outside the project.
    const bool refused = reused != nullptr && !reused->IsInsideProject(destination);
    if (refused || !ConvertInto(source, destination, platform->GetImageDepth())) return Fail(name);
    // From here the converted file is the source: the copy step sees it in place, and the caller
    // learns the new path.
    source = destination;
  }
  if (reused != nullptr) {
    // A converted image has already been written to the reused item's path, so only a plain file
    // still needs copying. The user agreed to the replacement, hence no refusal of an existing
    // file.
    if (!convert) {
      if (!reused->IsInsideProject(reused->GetFullPath()) || !CopyWhole(source, reused->GetFullPath(), false)) {
        return Fail(name);
      }
    }
    // Only once it has content of its own does a mirror stop following its source.
    DetachItem(context, reuse);
    // An open page still shows the old content until it is loaded again.
    if (!convert && reused->GetOpenDocument() != nullptr) context.windows.ReloadPage(*reused);
    tree.SelectItem(reuse);
    return reuse;
  }

  std::unique_ptr<CProjectItem> item =
      MakeItem(parent != nullptr ? parent->GetProject() : context.items.Project(), kind);
  // The item is still owned by the unique_ptr, so this return and the failing ones below destroy
  // it.
  if (!item->Create(destination, parent)) return Fail(name);
  // Without a confirmation, a file found at the destination at this point makes the copy fail
  // instead of being overwritten.
  if (item->GetFullPath() != source && !CopyWhole(source, item->GetFullPath(), !confirmed)) {
    (void)item->Remove(FALSE, FALSE);
    return Fail(name);
  }
  if (parent != nullptr) item->SetOwner(parent->GetOwner());
  // The raw pointer is kept because the item is still needed after ownership has passed to the
  // tree.
  CProjectItem* added = item.get();
  const TreeItem h = InsertSorted(tree, target, added);
  if (h == 0) {
    (void)item->Remove(FALSE, FALSE);
    return Fail(name);
  }
  (void)item.release();  // the tree owns it now
  tree.SelectItem(h);
  // Runs last, when the item has its content, its owner and its place in the tree.
  if (parent != nullptr && parent->IsInUnpublishedDeviceNode()) PropagateNewItem(context, *added);
  return h;
}

std::vector<TreeItem> AddFiles(CommandContext& context) {
  IItemTree& tree = context.items.Tree();
  std::vector<TreeItem> added;
  const TreeItem selection = tree.GetSelection();
  const CProjectItem* item = tree.GetItemData(selection);
  const CPlatformInfo* platform = item != nullptr ? FindPlatform(item->GetPlatformID()) : nullptr;
  // The file filter comes from the platform, so a selection without a known one ends here with an
  // empty result.
  if (platform == nullptr) return added;
  FileDialogRequest request;
  request.title = "Select File to Insert";
  request.defaultExtension = ".all";
  request.allowMultiple = request.fileMustExist = request.pathMustExist = request.hideReadOnly = true;
  // The chooser starts in the project's folder, not wherever the program was started from.
  if (IApplication* app = GetTellmarApp()) request.initialFolder = app->GetProjectPath(true);
  // Names and patterns alternate, separated by bars. If the platform supplies one pair there are 4
  // pairs in all, with 7 bars before the closing two; 7 / 2 gives 3, the last pair counted from
  // zero.
  request.filter = platform->GetFileFilter() +
                   "|Server-Side Scripts (*.asp; *.cfm; *.jsp; *.php)|*.asp; *.cfm; *.jsp; *.php"
                   "|Images (*.bmp; *.gif; *.jpg; *.jpeg; *.png; *.wbmp)|*.bmp; *.gif; *.jpg; *.jpeg; *.png; *.wbmp"
                   "|All Files (*.*)|*.*||";
  // The chooser opens on "All Files", the last pair: every kind the project takes shows at once.
  request.filterIndex = static_cast<int>(std::count(request.filter.begin(), request.filter.end() - 2, '|') / 2);
  const std::optional<std::vector<std::string>> files = GetPrompter().ChooseFiles(request);
  if (!files) return added;
  if (tree.ItemHasChildren(selection)) tree.Expand(selection);
  // Each file is added on its own to the original selection: one that fails is left out of the
  // result and the rest still go in.
  for (const std::string& file : *files) {
    std::string source = file;
    if (const TreeItem h = AddFileToProject(context, selection, GetPathTail(file), source, true)) {
      added.push_back(h);
      tree.SelectItem(h);
    }
  }
  return added;
}

}  // namespace tellmar
