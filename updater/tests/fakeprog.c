/* Stands in for a program of the suite in the updater's tests: it carries a version record
   and runs until it is asked to end. */
#include <unistd.h>

int main(void)
{
    for (int i = 0; i < 600; ++i)
        usleep(100000);
    return 0;
}
