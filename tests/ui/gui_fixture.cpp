/*
 * Assembles the test's source into a ROM image and writes it to a temporary directory on
 * construction, then creates the windows on demand. The accessors that go through gui_ are valid
 * only after Build or Start, as the pointer is null until then.
 */
#include "tests/ui/gui_fixture.h"

#include "machine/inspect/system_variables.h"
#include "ui/main_window.h"

namespace orvane::testing {

GuiFixture::GuiFixture(const std::string& source) {
  program_ = s88asm::Assemble(source, "test.s");
  for (const auto& e : program_.errors) ADD_FAILURE() << e.Text();
  dir_.Write("romdump.bin", std::string(program_.image.begin(), program_.image.end()));
  // The System window reads it at start-up and says so when it is missing.
  dir_.Write(kSystemConfigFileName, "; no variables\n");
  watch_.Unplug();
}

GuiFixture::~GuiFixture() = default;

void GuiFixture::Build() {
  // A repeated call keeps the existing windows and machine, so Start may follow Build.
  if (gui_) return;
  HostFiles files;
  files.program_dir = dir_.path();
  files.file_system = &disk_;
  gui_ = std::make_unique<Gui>(files, messages_, HostDevices{clock_, audio_, watch_});
  gui_->machine().SetEepromSharingChecks(true);
}

void GuiFixture::Start() {
  Build();
  gui_->Show();
}

TFMain& GuiFixture::main() { return gui_->main(); }

int GuiFixture::Symbol(const std::string& name) const {
  for (const auto& s : program_.symbols) {
    if (s.name == name) return s.value;
  }
  ADD_FAILURE() << "no symbol " << name;
  return -1;
}

}  // namespace orvane::testing
