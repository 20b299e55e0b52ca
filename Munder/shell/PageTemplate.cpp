// The page document template: the open page documents of the program and the strings they are registered with.
#include "shell/PageTemplate.h"

#include <algorithm>

void CPageTemplate::AddDocument(CMunderDoc* document) {
  if (document && std::find(documents_.begin(), documents_.end(), document) == documents_.end()) {
    documents_.push_back(document);
  }
}

void CPageTemplate::RemoveDocument(CMunderDoc* document) {
  documents_.erase(std::remove(documents_.begin(), documents_.end(), document), documents_.end());
}
