// A publishing run put together without a toolkit.
#include "shell/PublishRun.h"

#include "model/publishing/ProjectPublishItems.h"
#include "model/publishing/PublishingEngine.h"
#include "publishing/ProjectPublishSource.h"

CPublishRun::CPublishRun(DialogsFactory makeDialogs) : makeDialogs_(std::move(makeDialogs)) {}

CPublishRun::~CPublishRun() = default;

void CPublishRun::Publish(CCatalogue& catalogue, CProjectDocument& project, IProjectTree* tree,
                          std::string selectedPath, bool rootSelected, bool selection, bool shift) {
  // Each run's dialog copies the project as it is now, with the explorer's
  // selection; the engine's entries point into that copy, so both are made
  // afresh and the engine goes first.
  engine_.reset();
  dialogs_.reset();
  source_ = std::make_unique<CProjectPublishSource>(project, std::move(selectedPath), rootSelected);
  dialogs_ = makeDialogs_(*source_);
  if (!regeneration_) regeneration_ = std::make_unique<CProjectItemRegeneration>(catalogue);
  engine_ = std::make_unique<CPublishingEngine>(*dialogs_, *regeneration_);
  engine_->Publish(tree, project, selection ? TRUE : FALSE, shift ? TRUE : FALSE);
}
