// The columns of the toolkit's file dialog (name, size, type, date modified) as wide as their
// texts, so that no file name, size or date is cut at the dialog's first size, and in Russian
// in Russian mode.
#pragma once

class QFileDialog;

namespace qor::ui {

// Sizes the dialog's detail columns to their contents now and each time it has read a folder,
// and widens the dialog (up to its screen) when the columns need it.
void FitFileDialogColumns(QFileDialog& dialog);

// Shows the dialog's sizes, types and dates in Russian ("12,3 КБ", "Файл DAT", "13.12.2026
// 09:30") rather than in the computer's own locale; call before the dialog is shown.
void RussianFileColumns(QFileDialog& dialog);

// Does that for every file dialog of the program as it is shown (installed once on the
// application, before the first dialog).
void FitEveryFileDialog();

} // namespace qor::ui
