// The steps the font readers and imports share around the font store.
#include "formats/readerstore.h"

#include "core/editor.h"
#include "core/objects.h"
#include "platform/gui.h"
#include "platform/requesters.h"

void ResetFontForReading(State& s, int32_t currentChar)
{
    // Every row is replaced with an empty CharRow, so no glyph of the old font survives.
    s.CharData.assign(CharTableRows, CharRow{});
    MakeCharLabels(s);
    s.FileInfo.clear();
    s.CurrentChar = currentChar;
    s.SelectedGlyph.clear();
    platform::ClearItems(obj::CharList);
}

void ListCharacter(State& s, int32_t code)
{
    // Codes outside the table add nothing to the list.
    if (InTable(code))
        platform::AddItem(obj::CharList, -1, s.CharData[size_t(code)][2]);
}

void StoreGlyphs(State& s, int32_t first, const std::vector<std::string>& glyphs)
{
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const int64_t code = int64_t(first) + int64_t(i);
        // Skips a negative first code as well as glyphs that run past the table.
        if (!InTable(code))
            continue;
        s.CharData[size_t(code)][1] = glyphs[i];
        ListCharacter(s, int32_t(code));
    }
}

void ShowFontRead(State& s, const std::string& name)
{
    SetupGrid(s);
    platform::SetState(obj::CharList, 0);
    SelectCharacter(s);
    // Cleared after storing and selecting, so a freshly read font does not count as changed.
    s.Modified = 0;
    RequestViewFont(s, ViewFontIfOpen);
    platform::SetWindowTitle(obj::MainWindow, "Glyphery - " + name);
}

void ReaderOops(const std::string& text)
{
    platform::Ask().Message("Oops!", text, platform::MessageButtons::Ok);
}

std::string CannotReadText(const std::string& path, platform::FileRead read)
{
    // Only TooLarge gets its own message, naming the MaxFileRead size. Every other failure reads
    // as "Could not read".
    if (read == platform::FileRead::TooLarge)
        return "The file " + path + " is too large to read (over " + platform::SizeText(platform::MaxFileRead) + ").";
    return "Could not read the file " + path;
}
