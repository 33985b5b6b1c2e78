<?php
// php davical-user.php <user>:<password>: a DAViCal user made through DAViCal's own code, as its admin pages
// make one: the principal, its home collections (the address book "addresses" among them) and its default
// relationships. The database is the one libpq finds from the environment (PGHOST).
$_SERVER['SERVER_NAME'] = '127.0.0.1';
$_SERVER['REQUEST_METHOD'] = 'GET';
$_SERVER['REQUEST_URI'] = '/';
$_SERVER['SCRIPT_NAME'] = '/caldav.php';
chdir('/usr/share/davical/htdocs');
require 'always.php';
require_once 'auth-functions.php';
require_once 'Principal.php';

[$name, $password] = explode(':', $argv[1], 2);
$principal = new Principal('username', $name);
$principal->Create(['username' => $name, 'password' => session_salted_sha1($password), 'fullname' => $name,
                    'email' => "$name@example.org"]);
if (!$principal->Exists() || !CreateHomeCollections($name) || !CreateDefaultRelationships($name)) {
    fwrite(STDERR, "DAViCal did not make the user $name\n");
    exit(1);
}
