// CVPLinkedList: the chains of inventory stacks and modifiers.
#include "framework/lists/vp_linked_list.h"

#include <new>

#include "framework/text/messages.h"

// Chains item pointers through nodes that the list allocates and deletes. Just the head is stored,
// so reaching a position or the tail means walking from the front. GetNode does the walk and the
// unlinking for Remove; a node it unlinks belongs to the caller, who can relink it with InsertNode
// or delete it.
int CVPLinkedList::AddHead(void* item) {
  CVPLLNode* node = new (std::nothrow) CVPLLNode;
  if (!node) {
    PrintMessage("ERROR (CVPLinkedList::AddHead): Could not allocate new node");
    return 0;
  }
  node->item = item;
  node->next = head;
  head = node;
  return 1;
}

int CVPLinkedList::AddPos(void* item, CVPLLNode* after) {
  CVPLLNode* node = new (std::nothrow) CVPLLNode;
  if (!node) {
    PrintMessage("ERROR (CVPLinkedList::AddPos): Could not allocate new node");
    return 0;
  }
  node->item = item;
  if (!after) {
    node->next = head;
    head = node;
    return 1;
  }
  if (after->next) {
    PrintMessage("WARNING (CVPLinkedList::AddPos): Next exists");
    // The former successors leave the list: delete their nodes rather than
    // lose them (the items belong to the holder).
    for (CVPLLNode* dropped = after->next; dropped;) {
      CVPLLNode* following = dropped->next;
      delete dropped;
      dropped = following;
    }
  }
  // node->next is still null from its initializer, so the new node ends the chain.
  after->next = node;
  return 1;
}

void* CVPLinkedList::Remove(int pos) {
  CVPLLNode* node = GetNode(pos, 1);
  if (!node) return nullptr;
  void* item = node->item;
  delete node;
  return item;
}

void* CVPLinkedList::Get(int pos) const {
  if (pos < 0) return nullptr;
  CVPLLNode* node = head;
  for (int i = 0; node && i < pos; ++i) node = node->next;
  return node ? node->item : nullptr;
}

CVPLLNode* CVPLinkedList::GetTail() const {
  CVPLLNode* node = head;
  while (node && node->next) node = node->next;
  return node;
}

CVPLLNode* CVPLinkedList::GetNode(int pos, int unlink) {
  CVPLLNode* previous = nullptr;
  CVPLLNode* node = head;
  // Does not run for pos <= 0, which selects the head: Remove(-1) takes the first item, while
  // Get(-1) gives null.
  for (int i = 0; node && i < pos; ++i) {
    previous = node;
    node = node->next;
  }
  if (node && unlink) {
    // previous is null when the node is the head, and then head itself must move.
    if (previous)
      previous->next = node->next;
    else
      head = node->next;
  }
  return node;
}

int CVPLinkedList::InsertNode(CVPLLNode* node, CVPLLNode* after) {
  if (!node) return 0;
  if (after) {
    // Taken before after->next is overwritten, or the rest of the chain would be lost.
    node->next = after->next;
    after->next = node;
  } else {
    node->next = head;
    head = node;
  }
  return 1;
}

void CVPLinkedList::RemoveAll() {
  while (head) {
    CVPLLNode* following = head->next;
    delete head;
    head = following;
  }
}

CVPLLNode* CVPLinkedList::Detach() {
  CVPLLNode* chain = head;
  // Leaves nothing for the destructor's RemoveAll to delete under the caller.
  head = nullptr;
  return chain;
}
