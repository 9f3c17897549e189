// The full-screen form that asks for the station parameters of a new
// contest, built from the line input and the choice list.
#include "commands/setup_form.h"

#include <string>

#include "console/choose_item.h"
#include "console/console_utils.h"
#include "console/edit_line.h"
#include "console/file_chooser.h"
#include "console/popup.h"
#include "console/screen_areas.h"
#include "log/contest_files.h"
#include "log/qso_record.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "platform/pc_keys.h"

namespace {

// Columns and rows count within the current window, so the form's fixed positions hold only while
// the whole screen is that window.
void WriteAt(int column, int row, const std::string& text) {
    GotoXY(column, row);
    WriteText(text);
}

// Corner, 77 fill characters and corner make 79 columns, which puts the right edge where
// WriteFrameSides draws it and leaves column 80 free.
void WriteFrameRow(int row, char left, char middle, char right) {
    WriteAt(1, row, left + std::string(77, middle) + right);
}

void WriteFrameSides(int row) {
    WriteAt(1, row, "\xBA");
    WriteAt(79, row, "\xBA");
}

// The mode and class lists: a black pop-up, one numbered row per choice.
int ChooseFromList(int x1, int y1, int x2, int y2, const char* title, const char* const rows[], int count,
                   int barEnd, const std::string& hotkeys) {
    // Set before OpenPopup, so that the ClrScr after it clears the inside of the pop-up to black.
    TextBackground(0);
    OpenPopup(x1, y1, x2, y2, title, 14, 15);
    ClrScr();
    for (int i = 0; i < count; ++i) WriteAt(4, i + 1, rows[i]);
    // The bar covers columns 2 to barEnd - 1. A hotkey's place in the string is its row, so with
    // "123" the key 2 gives index 1. Esc gives row 0, the initial one, and does not abandon the
    // form.
    const int index = ChooseItem(2, 1, barEnd, count, 0, 0x20, hotkeys);
    ClosePopup();
    return index;
}

// Rows and names run in parallel: the index chosen in the rows picks the name that is stored. A
// new choice needs both arrays, the count, the hotkeys and the height of the pop-up changed
// together.
const char* const ModeRows[] = {"1. C W", "2. SSB", "3. MIX"};
const char* const ModeNames[] = {"CW", "SSB", "MIX"};
const char* const ClassRows[] = {"1. SINGLE-OP", "2. MULTI-OP"};
const char* const ClassNames[] = {"SINGLE-OP", "MULTI-OP"};

// Written straight after the class name; its leading blanks also cover the last letter of an
// earlier SINGLE-OP when MULTI-OP replaces it.
const char* const AcceptPrompt = "          Ctrl/Enter to accept...";

// The field being asked for; each step's handler returns or sets the next one, and Accepted ends
// the loop of RunSetupForm.
enum class FormStep { Call, Mode, Operator, Home, Portable, Class, Confirm, Accepted };

// One of the three address lines: Enter and the down arrow go on, the up
// arrow goes back, Esc abandons the form, Tab stays.
FormStep AddressStep(int row, std::string& text, FormStep here, FormStep back, FormStep next) {
    switch (EditLine(26, row, 35, text)) {
    case LineResult::Enter:
    case LineResult::ArrowDown: return next;
    case LineResult::ArrowUp: return back;
    // AbortProgram does not return, so control cannot fall into the Tab case.
    case LineResult::Esc: AbortProgram();
    case LineResult::Tab: break;
    }
    // Returning the same step makes the form's loop open this line again, with the text kept and
    // the cursor back at its first character.
    return here;
}

FormStep ConfirmStep() {
    // There is no GotoXY here: the cursor still stands behind the class name on row 15.
    WriteText(AcceptPrompt);
    for (;;) {
        const int key = ReadKey();
        if (key == KeyCtrlEnter) {
            // Within the form only Ctrl/Enter gets here; Esc in a text line or at this prompt ends
            // the program before the parameters are written.
            WriteStationParams();
            NewContest = true;
            return FormStep::Accepted;
        }
        if (key == KeyEsc) AbortProgram();
        if (key == KeyExtended) {
            // An extended key arrives as two reads. The scan code is taken here even when it is
            // neither arrow, so it is not mistaken for a key of its own on the next pass.
            const int scan = ReadKey();
            if (scan == ScanUp) return FormStep::Class;
            if (scan == ScanDown) return FormStep::Call;
        }
        WriteText(AcceptPrompt);
    }
}

} // namespace

// Row 2 holds the title and row 3 divides it from the fields. The caller must have made the whole
// screen current, and the frame's colour stays set afterwards.
void DrawSetupFrame() {
    TextColor(1);
    WriteFrameRow(1, '\xC9', '\xCD', '\xBB');
    WriteFrameSides(2);
    WriteFrameRow(3, '\xCC', '\xCD', '\xB9');
    for (int row = 4; row <= 20; ++row) WriteFrameSides(row);
    WriteFrameRow(21, '\xC8', '\xCD', '\xBC');
}

// Runs the form as a small state machine. The steps edit StationParams directly, so a field
// visited again shows what was entered before. It returns only once the form is accepted.
void RunSetupForm() {
    UseArea(WholeScreen);
    ClrScr();
    DrawSetupFrame();
    TextColor(15);
    WriteAt(12, 2, std::string("Z  U - D  A - V  O  V  U  R  A  D    L  O  G  ver. ") + VersionText);
    static const char* const Labels[] = {"C  A  L  L      :", "MODE            :", "OPERATOR        :",
                                         "HOME ADRESS     :", "PORTABLE ADRESS :", "C L A S S       :"};
    // Rows 5, 7, 9, 11, 13 and 15, the same rows on which the steps below place their input at
    // column 26.
    for (int i = 0; i < 6; ++i) WriteAt(5, 5 + 2 * i, Labels[i]);
    TextColor(12);
    WriteAt(5, 18, "FILE NAME  :  " + Files.LogFileName + "  &  " + Files.ParFileName);
    WriteAt(5, 20, "\x18\x19\x1A\x1B" "TAB,ESC - to quit...");
    TextColor(7);

    FormStep step = FormStep::Call;
    while (step != FormStep::Accepted) {
        switch (step) {
        case FormStep::Call:
            switch (EditLine(26, 5, 14, StationParams.StationCall)) {
            case LineResult::Enter:
            case LineResult::Tab:
            case LineResult::ArrowDown:
                // The call is the one text that may not stay empty: without it the step does not
                // change and the line opens again.
                if (!StationParams.StationCall.empty()) step = FormStep::Mode;
                break;
            case LineResult::Esc: AbortProgram();
            case LineResult::ArrowUp: break;
            }
            break;
        case FormStep::Mode:
            // Rows 5 to 9 leave three rows inside the frame, one per mode. The arrows only move
            // the bar here, so this step goes on to the operator whatever key ends the list.
            StationParams.StationMode = ModeNames[ChooseFromList(55, 5, 70, 9, " M O D E ", ModeRows, 3, 13, "123")];
            // The trailing blank covers the B of an earlier SSB.
            WriteAt(26, 7, StationParams.StationMode + " ");
            step = FormStep::Operator;
            break;
        case FormStep::Operator:
            step = AddressStep(9, StationParams.Operator, step, FormStep::Mode, FormStep::Home);
            break;
        case FormStep::Home:
            step = AddressStep(11, StationParams.HomeAddress, step, FormStep::Operator, FormStep::Portable);
            break;
        case FormStep::Portable:
            step = AddressStep(13, StationParams.PortableAddress, step, FormStep::Home, FormStep::Class);
            break;
        case FormStep::Class:
            StationParams.StationClass =
                ClassNames[ChooseFromList(45, 5, 66, 8, " C L A S S ", ClassRows, 2, 26, "12")];
            WriteAt(26, 15, StationParams.StationClass);
            step = FormStep::Confirm;
            break;
        case FormStep::Confirm: step = ConfirmStep(); break;
        case FormStep::Accepted: break;
        }
    }
}

// Esc in a choice list does not lead here, so the form has no pop-up open when the screen is
// cleared.
void AbortProgram() {
    ClrScr();
    TextColor(7);
    WriteText("Program aborted by user...");
    DosExit(0);
}
