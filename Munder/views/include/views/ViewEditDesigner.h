// The edit designer an HTML view adds to each loaded document: the component's designer calls routed to the view's hooks.
#pragma once

#include "htmledit/EditDesigner.h"

class CZorvekHtmlView;

/// Takes the editing component's designer calls for one view and hands them
/// to the view's Pre, Post and Notify hooks by event (the table in
/// ViewEditDesigner.cpp), and every accelerator to its
/// `EditTranslateAccelerator`, whose answers go back as they are: Handled
/// skips the component's own handling, Continue lets it go on.
/// Events without a hook go on. Until it has an owner it lets everything go on.
class CViewEditDesigner final : public tellmar::htmledit::IEditDesigner {
 public:
  CViewEditDesigner() = default;
  CViewEditDesigner(const CViewEditDesigner&) = delete;
  CViewEditDesigner& operator=(const CViewEditDesigner&) = delete;

  /// The view the calls go to (not owned); null routes nothing.
  void SetOwner(CZorvekHtmlView* owner) { owner_ = owner; }
  CZorvekHtmlView* GetOwner() const { return owner_; }

  tellmar::htmledit::HookResult PreHandleEvent(std::int32_t dispid, tellmar::htmledit::EventObject& event) override;
  tellmar::htmledit::HookResult PostHandleEvent(std::int32_t dispid, tellmar::htmledit::EventObject& event) override;
  tellmar::htmledit::HookResult TranslateAccelerator(std::int32_t dispid,
                                                     tellmar::htmledit::EventObject& event) override;
  tellmar::htmledit::HookResult PostEditorEventNotify(std::int32_t dispid,
                                                      tellmar::htmledit::EventObject& event) override;

 private:
  CZorvekHtmlView* owner_ = nullptr;
};
