// The page document template: the open page documents of the program and the strings they are registered with.
#pragma once

#include <vector>

class CMunderDoc;

/// The one document template of the program: page documents in page
/// windows with the design view. It knows every open page document, in the
/// order they opened. The page windows' framework adapter adds a document
/// when it opens and removes it before it goes.
class CPageTemplate {
 public:
  /// The template's resource id (its menu, icon and strings).
  static constexpr int kResourceId = 129;
  /// Its document string: window title, document name, new-file name,
  /// filter name, extension, file type id and file type name, '\n' between.
  static constexpr const char* kDocString =
      "\nTellmar\nNewTellmar\nTellmar Project Files (*.zpj)\n.zpj\nTellmar.Document\nNew Tellmar Project";

  void AddDocument(CMunderDoc* document);
  void RemoveDocument(CMunderDoc* document);
  const std::vector<CMunderDoc*>& GetDocuments() const { return documents_; }

 private:
  std::vector<CMunderDoc*> documents_;
};
