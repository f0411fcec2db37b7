// Linked with every object of one logic library and nothing of the screens: a logic library
// that calls into widgets or screens fails to link here.
int main()
{
    return 0;
}
