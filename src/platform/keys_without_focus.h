#pragma once
// Keeps a top-level window's keys when none of its controls has the focus. The toolkit hands a key only to the
// focused control, and the focus goes when that control is hidden (full screen hides every control) or removed:
// the window's key hook then saw no key at all. The focus now goes to the window itself when its control goes.
class wxTopLevelWindow;

namespace tarvix {

void KeepKeysWithoutFocus(wxTopLevelWindow& window);

}  // namespace tarvix
