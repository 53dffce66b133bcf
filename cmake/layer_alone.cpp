// Linked with every object of one layer of the engine layer and the layers
// it names, and nothing else: a call into any other layer fails to link.
int main() { return 0; }
