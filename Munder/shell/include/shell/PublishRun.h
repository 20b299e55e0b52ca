// A publishing run put together without a toolkit: the project's entries, the regeneration, the engine.
#pragma once

#include <functional>
#include <memory>
#include <string>

class CCatalogue;
class CProjectDocument;
class CProjectPublishSource;
class CPublishingEngine;
class IProjectTree;
class IPublishDialogs;
class IPublishRegeneration;
class IPublishSource;

/// Runs the publishing engine over the open project, one run at a time. The
/// toolkit layer hands over how a run's dialogs are made; the dialogs copy
/// the project through the source they are given.
class CPublishRun {
 public:
  /// Makes a run's dialogs over its copy of the project.
  using DialogsFactory = std::function<std::unique_ptr<IPublishDialogs>(IPublishSource& source)>;

  explicit CPublishRun(DialogsFactory makeDialogs);
  ~CPublishRun();
  CPublishRun(const CPublishRun&) = delete;
  CPublishRun& operator=(const CPublishRun&) = delete;

  /// Publishes `project` as the Publish command does: `selectedPath` and
  /// `rootSelected` give the explorer's selection, `selection` starts from
  /// it and `shift` skips the first dialog. Replaces the previous run.
  void Publish(CCatalogue& catalogue, CProjectDocument& project, IProjectTree* tree, std::string selectedPath,
               bool rootSelected, bool selection, bool shift);

  /// The engine of the last run (nullptr before the first and while the
  /// next replaces it).
  CPublishingEngine* Engine() const { return engine_.get(); }

 private:
  DialogsFactory makeDialogs_;
  // In this order so that the engine, which refers to all of them, goes first.
  std::unique_ptr<CProjectPublishSource> source_;
  std::unique_ptr<IPublishDialogs> dialogs_;
  std::unique_ptr<IPublishRegeneration> regeneration_;
  std::unique_ptr<CPublishingEngine> engine_;
};
