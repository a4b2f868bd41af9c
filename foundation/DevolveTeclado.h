#pragma once

namespace zorv {

// Once a message box or a common dialog (file, colour, font, printer, input) closes, the window
// it was opened over becomes the active one again, its keyboard where it was: the window system
// alone hands the activation to no window at all (an X display without a window manager) or
// gives the keyboard back to the main window's toolbar, whose button took it for the click that
// opened the dialog. In the main window the keyboard goes back into the document window in use,
// so its closing keys and the next key typed reach it. A window the program shows or activates
// once the dialog has closed keeps the keyboard. Installed once, for every such dialog of the
// application; calling it again does nothing.
void DevolveTecladoAposDialogos();

} // namespace zorv
