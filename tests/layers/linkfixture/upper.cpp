// The higher layer of the link check's planted fault: it defines what the lower one asks for.
int zvLinkFixtureUpperAnswer();

int zvLinkFixtureUpperAnswer()
{
    return 42;
}
