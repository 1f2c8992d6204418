// An empty source for the libraries made of other libraries' objects.
