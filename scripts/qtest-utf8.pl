#!/usr/bin/perl
# Runs a Qt Test program and passes its output on with every \uXXXX escape that Qt Test writes for
# a compared text (a surrogate pair included) shown as the UTF-8 character it stands for; exits
# with the program's status.
#
#   qtest-utf8.pl PROGRAM [ARGUMENTS...]
use strict;
use warnings;

binmode STDOUT, ':encoding(UTF-8)';
$| = 1;
open(my $out, '-|', @ARGV) or die "qtest-utf8.pl: cannot start $ARGV[0]: $!\n";
binmode $out, ':encoding(UTF-8)';
# An escape counts only after an even number of backslashes: Qt Test writes a backslash of the
# text itself as two.
my $lead = qr/(?<!\\)((?:\\\\)*)/;
while (my $line = <$out>) {
    $line =~ s/$lead\\u([dD][89abAB][0-9a-fA-F]{2})\\u([dD][c-fC-F][0-9a-fA-F]{2})/
               $1 . chr(0x10000 + ((hex($2) - 0xD800) << 10) + (hex($3) - 0xDC00))/ge;
    $line =~ s/$lead\\u([0-9a-fA-F]{4})/$1 . chr(hex($2))/ge;
    print $line;
}
close($out);
exit($? & 127 ? 128 + ($? & 127) : $? >> 8);
