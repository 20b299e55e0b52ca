// Pictures put into the design view: at the caret, at a point, dropped or pasted as files.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/WinTypes.h"
#include "views/design/DesignContext.h"

/// Inserts pictures into the page through the view's narrow context: the
/// page text gets the picture's mark-up at its caret marker, a picture from
/// outside the project is referred to where the program put it, and a file
/// that is no picture, or a reference that cannot be made, gets a beep.
class CPictureInsertion {
 public:
  explicit CPictureInsertion(IDesignContext& context) : context_(context) {}

  /// Inserts a picture referring to `reference` at the caret marker of the
  /// page as last committed (the reference escaped for the attribute);
  /// asterisk beep and FALSE when the page would not parse.
  BOOL InsertImage(const std::string& reference);
  /// The same at a client point: the caret goes there first and the view
  /// is committed. FALSE (no beep) when the point hits nothing.
  BOOL InsertImageAtClientPoint(const std::string& reference, int clientX, int clientY);
  /// The same at a point of the screen.
  BOOL InsertImageAtPoint(const std::string& reference, int screenX, int screenY);
  /// What the program does first with files dropped on the view: it takes
  /// the dropped paths and answers the paths to insert (the program adds
  /// outside files to the project). Unset, the dropped paths are inserted.
  using DroppedFilesHandler = std::function<std::vector<std::string>(const std::vector<std::string>&)>;
  void SetDroppedFilesHandler(DroppedFilesHandler handler) { droppedFilesHandler_ = std::move(handler); }
  /// Files dropped at a client point, as the dropped-files handler answers
  /// them: each picture among them, the first at the point and the rest
  /// after it. TRUE when one was inserted.
  BOOL InsertDroppedFiles(const std::vector<std::string>& dropped, int clientX, int clientY);
  /// The pictures among `paths` inserted at the caret; FALSE when none is a
  /// picture or the view takes no edit.
  BOOL InsertImageFiles(const std::vector<std::string>& paths);
  /// The files on the clipboard: the pictures among them inserted at the
  /// caret as InsertImageFiles does, an asterisk beep for each other file.
  /// FALSE when the clipboard holds no file (the paste is the component's).
  BOOL PasteImageFiles();

 private:
  std::optional<std::string> PageImageReference(const std::string& path);
  void Beep() { context_.GetPrompter().MessageBeep(MB_ICONASTERISK); }

  IDesignContext& context_;
  DroppedFilesHandler droppedFilesHandler_;
};
