// A program built from every object of one layer and the layers below it and
// nothing else: it links only when no object of those layers calls upward.
int main() { return 0; }
