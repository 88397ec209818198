#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "integration/PassLog.h"
#include "widgets/TListView.h"

// The texts of the table of passes, numbers in the locale's notation (`separator`).

// The column headers, in full.
std::vector<std::string> PassTableHeader();
// The columns as the table shows them: each header in full and short, the step and the terms
// (which the pass number fixes, see PassSumNote) left out where the table is too narrow for
// all the columns with four digits.
std::vector<TListColumn> PassTableColumns();
// The cells of one row, in full: pass, step, terms, sum, change, true error, the trapezoid rule
// over the same partition and its true error (the errors empty where the integral is not
// known), and the mark of the row that ended the run.
std::vector<std::string> PassTableCells(const TPassRecord& record, int row,
                                        std::string_view separator);
// The same cells with their shorter forms, for a narrow table: the numbers to fewer digits.
std::vector<TListCell> PassTableCellForms(const TPassRecord& record, int row,
                                          std::string_view separator);
// The table as a spreadsheet takes it: the summary's lines (PassesSummary), the header and then
// the rows (every row where `rows` is empty), cells separated by tabs, each line ended by a
// line feed. Every number has all its digits.
std::string PassTableText(const TPassRecord& record, std::string_view separator,
                          const std::vector<int>& rows = {});

// `value` to at most `digits` significant digits, trailing zeros dropped: positional from
// 0.001 up to below 10^digits, otherwise "d.ddE-X" as FormatShortest writes it.
std::string CompactNumber(double value, int digits, std::string_view separator);

// The item text of the integrand ("f(x)=cos(x)"), empty when it is none of the table's.
std::string IntegrandName(TIntegrand f);
// The true error S_k − I of a row, empty where the integral is not known.
std::string PassError(const TPassRecord& record, int row, std::string_view separator);
// The trapezoid rule T_k over the partition of the row's pass: the 2^k subintervals of width
// h, signed like the sums. The sum S_k leaves out the last subinterval and takes each one's
// left end, so T_k = S_k + h·f(x_(n-1)) + h·(f(b) − f(a))/2 over [a, b] = the limits in order.
double TrapezoidSum(const TPassRecord& record, int row);
// What was computed, how it ended and, once a pass is done, the integral itself and the last
// sum's true error: up to four short lines, so that a narrow window shows them whole.
std::string PassRunStatus(const TPassRecord& record, std::string_view separator);
// Which sum ran, whichever method was chosen, and what T_k is; empty before any run.
std::string PassSumNote(const TPassRecord& record);
// The status and, after a run, the note: the window's summary and the copy's first lines.
std::string PassesSummary(const TPassRecord& record, std::string_view separator);
