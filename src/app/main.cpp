// Entry point; the saver window and the dialog are wired in as they land.
int main() { return 0; }
