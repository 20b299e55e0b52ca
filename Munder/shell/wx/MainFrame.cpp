// The program's main window for now: the project it has open, its title and its place on the screen.
#include "MainFrame.h"

#include <wx/bmpbndl.h>
#include <wx/display.h>
#include <wx/iconbndl.h>

#include "model/services/ShellServices.h"
#include "shell/TellmarApp.h"

namespace tellmar {

namespace {

// Keeps a window that would open where no screen is any more on the first screen.
wxRect OnScreen(const wxRect& rect) {
  if (wxDisplay::GetFromPoint(rect.GetTopLeft() + wxPoint(rect.width / 2, 16)) != wxNOT_FOUND) return rect;
  const wxRect area = wxDisplay(0u).GetClientArea();
  wxRect moved(area.GetTopLeft(), rect.GetSize());
  moved.width = std::min(moved.width, area.width);
  moved.height = std::min(moved.height, area.height);
  return moved;
}

}  // namespace

MainFrame::MainFrame(CTellmarApp& app)
    : wxFrame(nullptr, wxID_ANY, kTitle, wxDefaultPosition, wxSize(1024, 720)), app_(app) {
  const wxBitmapBundle icon =
      wxBitmapBundle::FromSVGFile(wxString::FromUTF8(app_.GetInstallPath() + "/tellmar.svg"), wxSize(64, 64));
  if (icon.IsOk()) {
    wxIconBundle icons;
    for (int size : {16, 32, 48, 64}) icons.AddIcon(icon.GetIcon(wxSize(size, size)));
    SetIcons(icons);
  }
  CreateStatusBar();
  SetStatusText(wxT("Ready"));
  normalRect_ = GetRect();
  Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnClose, this);
  Bind(wxEVT_SIZE, &MainFrame::OnMoveOrSize, this);
  Bind(wxEVT_MOVE, &MainFrame::OnMoveOrSize, this);
}

void MainFrame::ShowTitle() {
  CProjectDocument& project = app_.GetProject();
  const std::string title = project.IsOpen() ? project.GetProjectName() + " - " + kTitle : kTitle;
  SetTitle(wxString::FromUTF8(title));
}

BOOL MainFrame::OpenProjectFile(const std::string& path) {
  if (path.empty() || !OpenProject(path, TRUE)) return FALSE;
  app_.AddToRecentProjectList(path);
  return TRUE;
}

BOOL MainFrame::OpenRecentProject(UINT id, BOOL reportErrors) {
  const UINT first = CTellmarApp::kFirstRecentProject;
  if (id < first || id >= first + CTellmarApp::kRecentListSize) return FALSE;
  const std::string path = app_.GetRecentProject(static_cast<int>(id - first));
  if (path.empty() || !OpenProject(path, reportErrors)) return FALSE;
  app_.AddToRecentProjectList(path);
  return TRUE;
}

BOOL MainFrame::OpenProject(const std::string& path, BOOL reportErrors) {
  CProjectDocument& project = app_.GetProject();
  if (project.IsOpen() && !CloseProject(FALSE)) return FALSE;
  if (project.Load(path) == S_OK) {
    app_.SetProjectPath(path);
    ShowTitle();
    if (CCatalogue* catalogue = app_.GetCatalogue()) {
      catalogue->GetPublishers().SetProjectPath(app_.GetProjectPath(true) + "/");
    }
    return TRUE;
  }
  const std::string why = project.GetLoadErrorText();
  (void)project.Close();
  if (reportErrors) {
    const std::string text = "An error occurred opening " + path + ": " + (why.empty() ? "The file does not exist." : why);
    (void)GetPrompter().MessageBox(text, "", MB_OK | MB_ICONEXCLAMATION, 0);
  }
  return FALSE;
}

BOOL MainFrame::CloseProject(BOOL exiting) {
  CProjectDocument& project = app_.GetProject();
  if (!project.IsOpen()) return TRUE;
  if (!app_.SaveAllModified()) return FALSE;
  if (exiting) Hide();
  // A failed save keeps the project open and has been reported.
  if (project.Close() != S_OK && project.IsOpen()) return FALSE;
  app_.SetProjectPath("");
  if (CCatalogue* catalogue = app_.GetCatalogue()) catalogue->GetPublishers().SetProjectPath(std::nullopt);
  ShowTitle();
  return TRUE;
}

void MainFrame::OnClose(wxCloseEvent& event) {
  if (!CloseProject(TRUE) && event.CanVeto()) {
    Show();
    event.Veto();
    return;
  }
  app_.SaveWindowPosition(this, "MainFrame");
  Destroy();
}

void MainFrame::OnMoveOrSize(wxEvent& event) {
  if (!IsMaximized() && !IsIconized() && !IsFullScreen()) normalRect_ = GetRect();
  event.Skip();
}

void MainFrame::ShowWindow(int showCmd) {
  switch (showCmd) {
    case SW_HIDE:
      Hide();
      return;
    case SW_SHOWMAXIMIZED:
      Maximize();
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      Iconize();
      break;
    case SW_RESTORE:
      if (IsIconized()) Iconize(false);
      if (IsMaximized()) Maximize(false);
      break;
    default:
      if (IsIconized()) Iconize(false);
      break;
  }
  Show();
}

void MainFrame::BringToForeground() {
  if (IsIconized()) Iconize(false);
  Raise();
  RequestUserAttention(wxUSER_ATTENTION_INFO);
}

bool MainFrame::GetPlacement(WindowPlacement& placement) {
  placement.showCmd = IsIconized() ? SW_SHOWMINIMIZED : IsMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  placement.maxPosition = {0, 0};
  placement.minPosition = {-1, -1};
  placement.normal = ui::Rect{normalRect_.x, normalRect_.y, normalRect_.GetRight() + 1, normalRect_.GetBottom() + 1};
  return true;
}

bool MainFrame::SetPlacement(const WindowPlacement& placement) {
  const ui::Rect& r = placement.normal;
  if (r.IsEmpty()) return false;
  normalRect_ = OnScreen(wxRect(r.left, r.top, r.Width(), r.Height()));
  SetSize(normalRect_);
  // A stored placement never starts the program with its window hidden.
  ShowWindow(placement.showCmd == SW_HIDE ? SW_SHOWNORMAL : placement.showCmd);
  return true;
}

}  // namespace tellmar
