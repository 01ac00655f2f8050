// The cheapest C++ program that writes a line: the baseline a whole game is timed against.
#include <iostream>

int main()
{
    std::cout << "Hello, world!\n";
}
