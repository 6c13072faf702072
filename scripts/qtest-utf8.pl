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
while (my $line = <$out>) {
    $line =~ s/\\u([dD][89abAB][0-9a-fA-F]{2})\\u([dD][c-fC-F][0-9a-fA-F]{2})/
               chr(0x10000 + ((hex($1) - 0xD800) << 10) + (hex($2) - 0xDC00))/ge;
    $line =~ s/\\u([0-9a-fA-F]{4})/chr(hex($1))/ge;
    print $line;
}
close($out);
exit($? & 127 ? 128 + ($? & 127) : $? >> 8);
