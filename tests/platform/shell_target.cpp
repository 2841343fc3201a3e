// SPDX-License-Identifier: MIT
// A program for the shell to start, which ends at once.
int main()
{
    return 0;
}
