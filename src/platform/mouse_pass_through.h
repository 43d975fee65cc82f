#pragma once
// Makes a child window transparent to the mouse: presses, releases and moves over it reach the window beneath (its
// parent). A disabled control on this platform swallows the mouse instead of handing it on.
class wxWindow;

void LetMouseThrough(wxWindow& window);
