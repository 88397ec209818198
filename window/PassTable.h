#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "integration/PassLog.h"

// The texts of the table of passes, numbers in the locale's notation (`separator`).

// The column headers.
std::vector<std::string> PassTableHeader();
// The cells of one row: pass, step, terms, sum, change, true error (empty where the integral
// is not known), and the mark of the row that ended the run.
std::vector<std::string> PassTableCells(const TPassRecord& record, int row,
                                        std::string_view separator);
// The whole table as a spreadsheet takes it: the header and then every row, cells separated by
// tabs, each line ended by a line feed.
std::string PassTableText(const TPassRecord& record, std::string_view separator);

// The item text of the integrand ("f(x)=cos(x)"), empty when it is none of the table's.
std::string IntegrandName(TIntegrand f);
// The true error S_k − I of a row, empty where the integral is not known.
std::string PassError(const TPassRecord& record, int row, std::string_view separator);
// What was computed, how it ended and, once a pass is done, the integral itself and the last
// sum's true error: up to four short lines, so that a narrow window shows them whole.
std::string PassRunStatus(const TPassRecord& record, std::string_view separator);
