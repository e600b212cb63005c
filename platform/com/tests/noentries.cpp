extern "C" int qb_nothing_here()
{
    return 0;
}
