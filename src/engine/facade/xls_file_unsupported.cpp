// TXLSFile: the operations on pictures, comments, hyperlinks, the clipboard, auto-filters and
// autofit. The workbook carries the records of such objects in a file as they were read and
// writes them back in place, but it neither reads nor makes them: these operations say so.
#include "base/exception.h"
#include "engine/facade/xls_file.h"

namespace engine::facade {

// Every operation below calls this with its own name, which becomes the argument of the
// NotSupportedByWorkbook message, so the caller sees which operation was refused.
void TXLSFile::NotSupported(const char* AOperation) {
  base::Raise(base::TMessage::NotSupportedByWorkbook, {AOperation});
}

// The comment getters raise before reading anything. Their sheet and cell parameters are unnamed
// and never checked, so even an invalid index gives the not-supported message rather than an index
// error.
int TXLSFile::GetCommentsCount(int) {
  NotSupported("GetCommentsCount");
}

std::u16string TXLSFile::GetCommentText(int, int) {
  NotSupported("GetCommentText");
}

int TXLSFile::GetCommentColumn(int, int) {
  NotSupported("GetCommentColumn");
}

std::u16string TXLSFile::GetPictureName(int, int) {
  NotSupported("GetPictureName");
}

int TXLSFile::GetPicturesCount(int) {
  NotSupported("GetPicturesCount");
}

// Both overloads of AssignPicture report the same name, so the message does not tell which one was
// called.
void TXLSFile::AssignPicture(int, int, std::span<const std::uint8_t>, TPictureType) {
  NotSupported("AssignPicture");
}

void TXLSFile::AssignPicture(int, int, std::span<const std::uint8_t>, TPictureType,
                             const TPictureProperties&, TAnchorType) {
  NotSupported("AssignPicture");
}

void TXLSFile::AssignPictureProperties(int, int, const TPictureProperties&, TAnchorType) {
  NotSupported("AssignPictureProperties");
}

// The output parameters are left as the caller passed them, because the call raises before
// anything is written to them.
void TXLSFile::GetPicture(int, int, std::vector<std::uint8_t>&, TPictureType&, TCellAnchor&) {
  NotSupported("GetPicture");
}

void TXLSFile::DeleteImage(int) {
  NotSupported("DeleteImage");
}

void TXLSFile::ClearImage(int) {
  NotSupported("ClearImage");
}

void TXLSFile::AddImage(std::span<const std::uint8_t>, TPictureType, const TPictureProperties&,
                        TAnchorType) {
  NotSupported("AddImage");
}

// AssignComment and SetCellComment raise whatever the text is, and an empty text is not taken as
// removing a comment.
void TXLSFile::AssignComment(int, int, const std::u16string&) {
  NotSupported("AssignComment");
}

void TXLSFile::SetCellComment(int, int, const std::u16string&, const TPictureProperties&) {
  NotSupported("SetCellComment");
}

std::u16string TXLSFile::GetCellComment(int, int) {
  NotSupported("GetCellComment");
}

void TXLSFile::ParseComments() {
  NotSupported("ParseComments");
}

// Pasting raises for any target cell, so nothing is read from the clipboard.
void TXLSFile::PasteFromClipboard(int, int) {
  NotSupported("PasteFromClipboard");
}

// Counting hyperlinks raises too, so a caller cannot use a count of zero to learn that a sheet has
// none.
int TXLSFile::HyperLinkCount() {
  NotSupported("HyperLinkCount");
}

THyperLink TXLSFile::GetHyperLink(int) {
  NotSupported("GetHyperLink");
}

void TXLSFile::SetHyperLink(int, const THyperLink&) {
  NotSupported("SetHyperLink");
}

biff::TXlsCellRange TXLSFile::GetHyperLinkCellRange(int) {
  NotSupported("GetHyperLinkCellRange");
}

void TXLSFile::SetHyperLinkCellRange(int, const biff::TXlsCellRange&) {
  NotSupported("SetHyperLinkCellRange");
}

void TXLSFile::AddHyperLink(const biff::TXlsCellRange&, const THyperLink&) {
  NotSupported("AddHyperLink");
}

void TXLSFile::DeleteHyperLink(int) {
  NotSupported("DeleteHyperLink");
}

// Each autofit call raises whatever its row, column and scale arguments are, so row heights and
// column widths stay as they were read.
void TXLSFile::AutofitRow(int, int, bool, double) {
  NotSupported("AutofitRow");
}

void TXLSFile::AutofitCol(int, int, double) {
  NotSupported("AutofitCol");
}

void TXLSFile::AutofitRowsOnWorkbook(bool, double) {
  NotSupported("AutofitRowsOnWorkbook");
}

void TXLSFile::SetAutoFilter(int, int, int) {
  NotSupported("SetAutoFilter");
}

void TXLSFile::RemoveAutoFilter() {
  NotSupported("RemoveAutoFilter");
}

// Both overloads of HasAutoFilter raise instead of answering false.
bool TXLSFile::HasAutoFilter() {
  NotSupported("HasAutoFilter");
}

bool TXLSFile::HasAutoFilter(int, int) {
  NotSupported("HasAutoFilter");
}

// The range getter raises as well, so no range is ever returned.
biff::TXlsCellRange TXLSFile::GetAutoFilterRange() {
  NotSupported("GetAutoFilterRange");
}

}  // namespace engine::facade
