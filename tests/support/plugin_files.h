// The sample plug-in built beside the tests, put into a scenario directory,
// and a configuration directory of the test's own for the player's consent.
#pragma once

#include <string>

#include "support/temp_dir.h"

namespace testsupport {

// The engine's four calls back by number (0 to 3); the reference keeps
// them in every test program.
void* PlugInExport(int i);

// Copies the variant ("sample", "sample_nocommand", "sample_mainfails") of
// the sample plug-in to DATA<dataSet>/<name> under the current directory.
void CopySamplePlugIn(const std::string& variant, const std::string& name, int dataSet = 1);

// Points $XDG_CONFIG_HOME at a fresh directory for as long as it lives, so
// that no test reads or writes the player's list of allowed plug-ins.
class PlugInConfigHome {
 public:
  PlugInConfigHome();
  ~PlugInConfigHome();
  PlugInConfigHome(const PlugInConfigHome&) = delete;
  PlugInConfigHome& operator=(const PlugInConfigHome&) = delete;
  // The list's contents ("" when it does not exist).
  std::string AllowedList() const;

 private:
  TempDir dir_;
  std::string previous_;
  bool hadPrevious_ = false;
};

}  // namespace testsupport
