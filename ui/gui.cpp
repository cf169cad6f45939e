#include "ui/gui.h"

#include "devices/display/display_window.h"
#include "ui/about_box.h"
#include "ui/disassembler_dialog.h"
#include "ui/main_window.h"
#include "ui/options_dialog.h"
#include "ui/progress_window.h"

namespace orvane {

Gui::Gui(HostFiles files, Messages& messages)
    : machine_(messages, std::move(files)),
      main_(std::make_unique<TFMain>(machine_, messages, labels_)),
      display_(std::make_unique<TFDisplay>(machine_, main_.get())),
      about_(std::make_unique<TFAbout>(main_.get())),
      progress_(std::make_unique<TFProgress>(main_.get())),
      options_(
          std::make_unique<TFOptions>(machine_.state(), machine_.files().program_dir, main_.get())),
      disassembler_(std::make_unique<TFDisassembler>(main_.get())) {
  main_->RegisterWindow(kWindowDisplay, *display_);
  main_->RegisterSettings(kSectionDisplay, display_->place());
  main_->SetDialogs(*about_, *options_);
}

Gui::~Gui() = default;

void Gui::Show() { main_->show(); }

}  // namespace orvane
