// CVPILinkedList: the ID-keyed chain of saved zoom-map encounters.
#include "framework/lists/vpi_linked_list.h"

#include <new>

#include "framework/text/messages.h"

CVPILinkedList::~CVPILinkedList() {
  while (head) {
    CVPILLNode* following = head->next;
    delete head;
    head = following;
  }
}

int CVPILinkedList::Add(uint16_t id, void* item) {
  CVPILLNode* node = new (std::nothrow) CVPILLNode;
  if (!node) {
    PrintMessage("ERROR (CVPILinkedList::Add): Could not allocate new node");
    return 0;
  }
  node->id = id;
  node->item = item;
  // The tail is kept, so that a list read from a file is built in one pass.
  if (tail)
    tail->next = node;
  else
    head = node;
  tail = node;
  return 1;
}

void* CVPILinkedList::Remove(uint16_t id) {
  CVPILLNode* previous = nullptr;
  for (CVPILLNode** link = &head; *link; previous = *link, link = &(*link)->next) {
    if ((*link)->id == id) {
      CVPILLNode* node = *link;
      *link = node->next;
      if (tail == node) tail = previous;
      void* item = node->item;
      delete node;
      return item;
    }
  }
  return nullptr;
}

CVPILLNode* CVPILinkedList::Detach() {
  CVPILLNode* chain = head;
  head = tail = nullptr;
  return chain;
}
