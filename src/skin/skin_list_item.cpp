/*
 * Stores cells as copies in a vector; pointers from Item may dangle after Append or Clear.
 */
#include "skin/skin_list_item.h"

std::size_t wxSkinMyList::Append(const wxSkinListItem& item) {
  items_.push_back(item);
  return items_.size();
}

const wxSkinListItem* wxSkinMyList::Item(std::size_t index) const {
  return index < items_.size() ? &items_[index] : nullptr;
}
