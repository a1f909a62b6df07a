// Resource ids of Pemka.exe: one list that pemka.rc (through windres) and C++ code both include.
// Plain #defines, so that the resource compiler can read it. src/foundation/app.h gives the same
// numbers as typed constants (kIdsProductName ...); tests/windows/resources_test.cpp checks at
// compile time that the two agree.
#ifndef PEMKA_RESOURCES_RESOURCE_IDS_H
#define PEMKA_RESOURCES_RESOURCE_IDS_H

// String table.
#define PEMKA_IDS_PRODUCT_NAME 101  // "Pemka"
#define PEMKA_IDS_MAIL_ADDRESS 102  // the author's mail address
#define PEMKA_IDS_WEB_ADDRESS 103   // the web site's address

// Cursors (drawn in drawings/*.txt).
#define PEMKA_IDC_PICK 101        // hand on a dotted window outline, hot spot (8, 6)
#define PEMKA_IDC_PROHIBITED 102  // the same with a prohibition sign, hot spot (8, 6)
#define PEMKA_IDC_HAND 103        // black-and-white pointing hand, hot spot (12, 5)

// The program icon: 16, 32 and 48 pixels. The lowest id, so it is also the exe's own icon.
#define PEMKA_IDI_PROGRAM 1

// Bitmaps: the 64 x 64 picture behind the drag icon in the main window, the 100 x 40 banner
// of the about dialog.
#define PEMKA_IDB_DRAG_BACKDROP 201
#define PEMKA_IDB_BANNER 202

#endif  // PEMKA_RESOURCES_RESOURCE_IDS_H
