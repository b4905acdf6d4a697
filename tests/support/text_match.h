// The one matcher of the tests for text on the screen.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// True when `text` stands in `lines` (the rows of a snapshot or of a text
// display's ring), on one row or wrapped over the following rows. Each row is
// taken without its margins, rows are joined by a blank, and a run of blanks
// counts as one blank, in the rows and in `text` alike. An empty row ends the
// run of rows a wrapped text can cross; a word cut at a row's end does not
// join up again.
bool Has(const std::vector<std::string>& lines, const std::string& text);

}  // namespace testsupport
