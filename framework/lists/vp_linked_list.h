// CVPLinkedList: a singly linked list of object pointers, positions 0-based
// from the head. It owns its nodes, never the items.
#pragma once

struct CVPLLNode {
  void* item = nullptr;
  CVPLLNode* next = nullptr;
};

class CVPLinkedList {
 public:
  CVPLinkedList() = default;
  // Deletes the nodes still linked (not the items). A holder that walks and
  // frees the chain itself takes it out first with Detach.
  ~CVPLinkedList() { RemoveAll(); }
  CVPLinkedList(const CVPLinkedList&) = delete;
  CVPLinkedList& operator=(const CVPLinkedList&) = delete;

  // A new head node for the item; 0 (reported) when it cannot be allocated.
  int AddHead(void* item);
  // A new node after `after` (the caller's last node), or a new head when
  // after is null. Nodes that followed `after` are dropped from the list with
  // a warning and deleted (their items are not).
  int AddPos(void* item, CVPLLNode* after);
  // Unlinks and deletes the node at pos (pos <= 0: the head) and returns its
  // item; null when the list is empty or shorter.
  void* Remove(int pos);
  // The item at pos; null for a negative pos or past the end.
  void* Get(int pos) const;
  CVPLLNode* GetHead() const { return head; }
  CVPLLNode* GetTail() const;
  // The node at pos (pos <= 0: the head), null past the end. With unlink the
  // node is taken out of the chain, not deleted; its own next is left alone.
  CVPLLNode* GetNode(int pos, int unlink);
  // Links an existing node at the head (after null) or right after `after`,
  // the rest of the chain following it. 0 for a null node.
  int InsertNode(CVPLLNode* node, CVPLLNode* after);
  // Deletes every node (not the items).
  void RemoveAll();
  // Hands out the chain and empties the list; the caller frees the nodes.
  CVPLLNode* Detach();

 private:
  CVPLLNode* head = nullptr;
};
