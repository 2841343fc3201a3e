<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="nl_NL">
<context>
    <name>AboutText</name>
    <message>
        <source>Version %1.%2  Build %3</source>
        <translation>Version %1.%2  Build %3</translation>
    </message>
    <message>
        <source>Copyright © %1-%2 Corvane
This software is provided as is, without warranty of any kind.</source>
        <translation>Copyright © %1-%2 Corvane
This software is provided as is, without warranty of any kind.</translation>
    </message>
</context>
<context>
    <name>BoardAccess</name>
    <message>
        <source>dicht</source>
        <translation>face down</translation>
    </message>
    <message>
        <source>Kaart rij %1, kolom %2: %3</source>
        <translation>Card row %1, column %2: %3</translation>
    </message>
    <message>
        <source>paar gevonden</source>
        <translation>pair found</translation>
    </message>
    <message>
        <source>geen paar</source>
        <translation>no pair</translation>
    </message>
    <message>
        <source>open, %1</source>
        <translation>face up, %1</translation>
    </message>
    <message>
        <source>weer dicht</source>
        <translation>face down again</translation>
    </message>
    <message>
        <source>1 punt</source>
        <translation>1 point</translation>
    </message>
    <message>
        <source>%1 punten</source>
        <translation>%1 points</translation>
    </message>
    <message>
        <source>1 fout</source>
        <translation>1 mistake</translation>
    </message>
    <message>
        <source>%1 fouten</source>
        <translation>%1 mistakes</translation>
    </message>
    <message>
        <source>paar gevonden, %1</source>
        <translation>pair found, %1</translation>
    </message>
    <message>
        <source>geen paar, %1, %2</source>
        <translation>no pair, %1, %2</translation>
    </message>
    <message>
        <source>Alle paren gevonden, bonus %1, nu %2</source>
        <translation>All pairs found, bonus %1, now %2</translation>
    </message>
    <message>
        <source>Alle paren gevonden, einde van het oefenen</source>
        <translation>All pairs found, end of practice</translation>
    </message>
    <message>
        <source>Eindstand: %1, niveau %2</source>
        <translation>Final score: %1, level %2</translation>
    </message>
    <message>
        <source>foto %1</source>
        <translation>photo %1</translation>
    </message>
    <message>
        <source>gevonden, %1</source>
        <translation>found, %1</translation>
    </message>
</context>
<context>
    <name>CheckScore</name>
    <message>
        <source>Je komt op plaats %1 in de Top 10</source>
        <translation>You take place %1 in the Top 10</translation>
    </message>
    <message>
        <source>Geef je voornaam</source>
        <translation>Enter your first name</translation>
    </message>
</context>
<context>
    <name>Game</name>
    <message>
        <source>Error: Invalid level!</source>
        <translation>Error: Invalid level!</translation>
    </message>
</context>
<context>
    <name>GameRules</name>
    <message>
        <source>Start niveau bonus %1%
<byte value="xd"/>
<byte value="xd"/>Punten : %2
<byte value="xd"/>Bonus : %3
<byte value="xd"/>Totaal : %4</source>
        <translation>Starting level bonus %1%
<byte value="xd"/>
<byte value="xd"/>Points : %2
<byte value="xd"/>Bonus : %3
<byte value="xd"/>Total : %4</translation>
    </message>
    <message>
        <source>Je gaat nu naar niveau %1</source>
        <translation>On you go to level %1</translation>
    </message>
    <message>
        <source> G a m e   o v e r ! </source>
        <translation> G a m e   o v e r ! </translation>
    </message>
</context>
<context>
    <name>HighScoreStore</name>
    <message>
        <source>de map of het bestand is alleen-lezen</source>
        <translation>the folder or the file is read-only</translation>
    </message>
    <message>
        <source>de schijf is vol</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>het bestand wordt te groot</source>
        <translation>the file grows too large</translation>
    </message>
    <message>
        <source>er staat een bestand waar een map hoort</source>
        <translation>a file stands where a folder belongs</translation>
    </message>
    <message>
        <source>het slot %1 blijft bezet</source>
        <translation>the lock %1 stays taken</translation>
    </message>
    <message>
        <source>De Top 10 is niet bewaard: het bestand %1 kon niet worden gelezen.</source>
        <translation>The Top 10 has not been saved: the file %1 could not be read.</translation>
    </message>
    <message>
        <source>De Top 10 is niet bewaard in %1: %2.</source>
        <translation>The Top 10 has not been saved in %1: %2.</translation>
    </message>
    <message>
        <source>het bestand is te groot voor een Top 10</source>
        <translation>the file is too large for a Top 10</translation>
    </message>
    <message>
        <source>er staat geen gewoon bestand</source>
        <translation>what stands there is not an ordinary file</translation>
    </message>
    <message>
        <source>het bestand is beschadigd of onvolledig</source>
        <translation>the file is damaged or incomplete</translation>
    </message>
    <message>
        <source>er staat een map waar het bestand hoort</source>
        <translation>a folder stands where the file belongs</translation>
    </message>
    <message>
        <source>het bestand is een koppeling naar buiten zijn map</source>
        <translation>the file is a link to outside its folder</translation>
    </message>
    <message>
        <source>de schijf geeft een lees- of schrijffout</source>
        <translation>the disk reports a read or write error</translation>
    </message>
    <message>
        <source>systeemfout %1 (%2)</source>
        <translation>system error %1 (%2)</translation>
    </message>
    <message>
        <source>Het oude bestand is bewaard als %1.</source>
        <translation>The old file has been kept as %1.</translation>
    </message>
    <message>
        <source>Het kon niet opzij worden gezet: %1. De Top 10 wordt daarom niet bewaard.</source>
        <translation>The file could not be set aside: %1. The Top 10 will therefore not be saved.</translation>
    </message>
    <message>
        <source>De Top 10 in %1 kon niet worden gelezen: %2.</source>
        <translation>The Top 10 in %1 could not be read: %2.</translation>
    </message>
    <message>
        <source>De Top 10 is bewaard in %1. Het bestand dat daar stond kon niet worden gelezen (%2) en is bewaard als %3.</source>
        <translation>The Top 10 has been saved in %1. The file that stood there could not be read (%2) and has been kept as %3.</translation>
    </message>
    <message>
        <source>de sleutel is alleen-lezen</source>
        <translation>the key is read-only</translation>
    </message>
    <message>
        <source>De oude waarden zijn bewaard onder %1.</source>
        <translation>The old values have been kept under %1.</translation>
    </message>
    <message>
        <source>De Top 10 is niet bewaard: de sleutel %1 kon niet worden gelezen.</source>
        <translation>The Top 10 has not been saved: the key %1 could not be read.</translation>
    </message>
    <message>
        <source>De Top 10 is bewaard in %1. De waarden die daar stonden konden niet worden gelezen (%2) en zijn bewaard onder %3.</source>
        <translation>The Top 10 has been saved in %1. The values that were there could not be read (%2) and have been kept under %3.</translation>
    </message>
</context>
<context>
    <name>PhotoChoice</name>
    <message>
        <source>Kies een map met foto&apos;s</source>
        <translation>Choose a folder of photos</translation>
    </message>
    <message>
        <source>Foto&apos;s laden…</source>
        <translation>Loading…</translation>
    </message>
    <message>
        <source>De foto&apos;s uit %1 worden klaargemaakt…</source>
        <translation>Preparing the photos from %1…</translation>
    </message>
    <message>
        <source>Het spel gebruikt de ingebouwde foto&apos;s.</source>
        <translation>The game uses its built-in photos.</translation>
    </message>
</context>
<context>
    <name>Photos</name>
    <message>
        <source>%1 is niet (meer) te vinden.</source>
        <translation>%1 cannot be found (any more).</translation>
    </message>
    <message>
        <source>%1 kan niet gelezen worden.</source>
        <translation>%1 cannot be read.</translation>
    </message>
    <message>
        <source>te groot</source>
        <translation>too large</translation>
    </message>
    <message>
        <source>afgebroken</source>
        <translation>cut off</translation>
    </message>
    <message>
        <source>te klein</source>
        <translation>too small</translation>
    </message>
    <message>
        <source>onleesbaar</source>
        <translation>unreadable</translation>
    </message>
    <message>
        <source>%1 bestanden uit %2</source>
        <translation>%1 files from %2</translation>
    </message>
    <message>
        <source>%1 heeft te weinig bruikbare foto&apos;s: %2, en er zijn er %3 nodig.</source>
        <translation>%1 has too few usable photos: %2, and %3 are needed.</translation>
    </message>
</context>
<context>
    <name>Platform</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Invalid JPEG picture: no data</source>
        <translation>Invalid JPEG picture: no data</translation>
    </message>
    <message>
        <source>Invalid JPEG picture: %1</source>
        <translation>Invalid JPEG picture: %1</translation>
    </message>
    <message>
        <source>Cannot read picture &apos;%1&apos;: %2</source>
        <translation>Cannot read picture &apos;%1&apos;: %2</translation>
    </message>
</context>
<context>
    <name>Registry</name>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Failed to set data for &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Failed to get data for &apos;%1&apos;</source>
        <translation>Failed to get data for &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Invalid data type for &apos;%1&apos;</source>
        <translation>Invalid data type for &apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>TEasterEggsForm</name>
    <message>
        <source>This software is made by</source>
        <translation>This software is made by</translation>
    </message>
    <message>
        <source>Click here to download the latest version of %1.</source>
        <translation>Click here to download the latest version of %1.</translation>
    </message>
    <message>
        <source>Information:</source>
        <translation>Information:</translation>
    </message>
    <message>
        <source>Screenshot:</source>
        <translation>Screenshot:</translation>
    </message>
    <message>
        <source>Download:</source>
        <translation>Download:</translation>
    </message>
</context>
<context>
    <name>THighScoreForm</name>
    <message>
        <source>Top 10</source>
        <translation>Top 10</translation>
    </message>
    <message>
        <source>&amp;Sluiten</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Punten</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>Naam</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Niveau</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Toets %1</source>
        <translation>Key %1</translation>
    </message>
    <message>
        <source>Rijen met de pijltjestoetsen, sluiten met toets %1</source>
        <translation>Rows with the arrow keys, close with key %1</translation>
    </message>
    <message>
        <source>Plaats %1: leeg</source>
        <translation>Place %1: empty</translation>
    </message>
    <message>
        <source>Plaats %1: %2 punten, niveau %3</source>
        <translation>Place %1: %2 points, level %3</translation>
    </message>
    <message>
        <source>Plaats %1: %2 punten, %3, niveau %4</source>
        <translation>Place %1: %2 points, %3, level %4</translation>
    </message>
</context>
<context>
    <name>TTwinGlimpseForm</name>
    <message>
        <source>&amp;Spel</source>
        <translation>&amp;Game</translation>
    </message>
    <message>
        <source>&amp;Nieuw spel</source>
        <translation>&amp;New game</translation>
    </message>
    <message>
        <source>&amp;Oefenen</source>
        <translation>&amp;Practice</translation>
    </message>
    <message>
        <source>&amp;Beginner</source>
        <translation>&amp;Beginner</translation>
    </message>
    <message>
        <source>&amp;Gevorderde</source>
        <translation>&amp;Advanced</translation>
    </message>
    <message>
        <source>&amp;Expert</source>
        <translation>&amp;Expert</translation>
    </message>
    <message>
        <source>&amp;Top 10</source>
        <translation>&amp;Top 10</translation>
    </message>
    <message>
        <source>&amp;Einde</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Fouten:</source>
        <translation>Mistakes:</translation>
    </message>
    <message>
        <source>Punten:</source>
        <translation>Points:</translation>
    </message>
    <message>
        <source>Niveau:</source>
        <translation>Level:</translation>
    </message>
    <message>
        <source>Tijd</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>nog 1 seconde</source>
        <translation>1 second left</translation>
    </message>
    <message>
        <source>nog %1 seconden</source>
        <translation>%1 seconds left</translation>
    </message>
    <message>
        <source>Oefenen</source>
        <translation>Practice</translation>
    </message>
    <message>
        <source>Foto&apos;s uit een &amp;map…</source>
        <translation>Photos from a &amp;folder…</translation>
    </message>
    <message>
        <source>Ingebouwde &amp;foto&apos;s</source>
        <translation>&amp;Built-in photos</translation>
    </message>
    <message>
        <source>%1, %2, %3, niveau %4</source>
        <translation>%1, %2, %3, level %4</translation>
    </message>
</context>
<context>
    <name>TfrmAbout</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>More freeware and updates</source>
        <translation>More freeware and updates</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
</context>
</TS>
