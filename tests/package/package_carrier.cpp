// An executable that only carries the interface text package, so that tests can check
// what the build step appends without building the window.
int main() { return 0; }
