// The program's entry. Until the application shell exists it starts and leaves cleanly.
int main() {
    return 0;
}
