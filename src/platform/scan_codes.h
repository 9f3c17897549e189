// The PC keyboard's scan codes of the extended keys the program uses: an
// extended key reaches ReadKey as 0 and then its scan code.
#pragma once

enum : int {
    ScanAltW = 0x11, ScanAltE = 0x12, ScanAltT = 0x14, ScanAltI = 0x17, ScanAltP = 0x19,
    ScanAltS = 0x1F, ScanAltF = 0x21, ScanAltH = 0x23, ScanAltX = 0x2D, ScanAltB = 0x30,
    ScanAltC = 0x2E,
    ScanAltM = 0x32, ScanHome = 0x47, ScanUp = 0x48, ScanPgUp = 0x49, ScanLeft = 0x4B,
    ScanRight = 0x4D, ScanEnd = 0x4F, ScanDown = 0x50, ScanPgDn = 0x51, ScanDel = 0x53,
    ScanAltF1 = 0x68, ScanAltF2 = 0x69, ScanAltF3 = 0x6A, ScanAltF4 = 0x6B, ScanAltF8 = 0x6F,
    ScanCtrlEnd = 0x75, ScanCtrlHome = 0x77, ScanAlt1 = 0x78, ScanF11 = 0x85,
};
