// The lower layer of the link check's planted fault: it calls a function only the higher layer
// defines, so it does not link without it.
int zvLinkFixtureUpperAnswer();
int zvLinkFixtureLowerAsks();

int zvLinkFixtureLowerAsks()
{
    return zvLinkFixtureUpperAnswer() + 1;
}
